#pragma once
// TNameObserver: binds a channel name (or a similar text) to a text field.
// The console memory keeps such texts as ordinary integer parameters, four
// characters to a parameter, the first character in the top byte. The
// observer reads the characters out of the parameter values, tells the field
// when the name changes, and writes an edited name back as parameter values.
// A short name is one parameter (4 characters), a long name four (16),
// starting at the parameter of the observer's address.
//
// Changes may be reported on any thread; the observer only counts there and
// posts one emission to the GUI thread, which reads the name and emits.

#include "parambind/tmemproxy.h"
#include "parambind/tobserverkeys.h"

#include <QObject>
#include <QString>

#include <atomic>

class TNameObserver : public QObject, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)

public:
    // The two character counts are kept divided by 4 (toward zero): 0 and 4
    // give a short-name observer (one parameter), 0 and 16 a long-name one.
    TNameObserver(QObject* parent, const QString& namedAddress, int firstChars, int lastChars);
    // Leaves the observer registrations.
    ~TNameObserver() override;

    // Makes an observer as a child of the field and connects them: the
    // field's returnPressed() and acceptEdit() write its text as the name,
    // abortEdit() reloads the stored name, and the observer's
    // nameChange(const QString&) sets the field's text. Signals and slots
    // the field does not have are left out. Null without a field.
    static TNameObserver* CreateAndConnect(QObject* field, const QString& namedAddress, bool longName);

    // On the GUI thread, when bound and connected: registers the name's
    // parameters, reads the name and queues one emission.
    void connectMemAPI() override;
    // Unregisters exactly the parameters that were registered.
    void disconnectMemAPI() override;

    // True for a short-name observer (one parameter).
    bool isShortNameObserver() const { return m_second == 1; }
    // The number of parameters the name occupies.
    int nameParameterCount() const { return m_second; }

    // Emits the name when an emission is pending: clears the count, reads
    // the name, emits nameChange(short, name) and nameChange(name). GUI
    // thread.
    void emitChanges();
    static void emitChanges_bridge(QObject* target);

public slots:
    // Operation 0 (a change of a name parameter, on any thread) queues one
    // emission; a burst of changes before it runs gives one emission.
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override;
    void setUndoEnable(bool enable) override;
    void setNumDefaultKind(int kind) override;

    void setLongName(const QString& name);
    void setShortName(const QString& name);
    void setShortNameFromParent();
    void setLongNameFromParent();
    // Writes the name (when the kind fits the observer and the text differs
    // from the stored name) into the name's parameters, blanks padding it
    // and characters above 255 written as 0; then emits.
    void setName(bool shortName, const QString& name);
    QString getName() { return m_name; }
    void reloadValues();

signals:
    void nameChange(bool shortName, const QString& name);
    void nameChange(const QString& name);

private:
    // Reads the name from the parameters; stores it when it differs and,
    // with queueEmission, queues an emission then.
    void readName(bool queueEmission);
    void queueEmission();
    bool shortFlag() const { return m_second <= 1; }

    quint8 m_first = 0;
    quint8 m_second = 0;
    std::atomic<qint32> m_pendingEmission {0};
    QString m_name;
    TObserverKeys m_registeredKeys;
};
