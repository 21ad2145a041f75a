#pragma once
// CStateDisplayMulti: a bound column of lamps, one row per item, whose
// on/off states are single bits of several parameters of one channel. The
// look is composed from two equal pictures (all on, all off).

#include "mixwidgets/controls/tcacheserver.h"
#include "mixwidgets/controls/tdoublebuffer.h"
#include "parambind/tmemproxy.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <map>
#include <vector>

class CStateDisplayMulti : public TDoubleBuffer<QWidget>, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QPixmap pixImgOnList READ getImgOnList WRITE setImgOnList)
    Q_PROPERTY(QPixmap pixImgOffList READ getImgOffList WRITE setImgOffList)
    Q_PROPERTY(int iTtlNumber READ getTtlNumber WRITE setTtlNumber)
    Q_PROPERTY(QString strItemGroups READ getItemGroups WRITE setItemGroups)
    Q_PROPERTY(QString strItemStarts READ getItemStarts WRITE setItemStarts)
    Q_PROPERTY(int iImageHeight READ getImageHeight WRITE setImageHeight)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QString xtraInfo READ xtraInfo WRITE setXtraInfo)

public:
    // The shareable settings: pictures, groups, item count and extra
    // addresses.
    class CStateDisplayMulti_PD : public TCachedData {
    public:
        ~CStateDisplayMulti_PD() override { delete[] extra.addresses; }
        QString groups;
        QString starts;
        std::map<int, int> groupMap;
        int count = 0;
        QPixmap on;
        QPixmap off;
        int itemHeight = 0;
        IMemAPI::TCompleteAddress extra;
        QString xtraInfo;
    };

    explicit CStateDisplayMulti(QWidget* parent = nullptr, const char* name = nullptr);
    ~CStateDisplayMulti() override;

    void connectMemAPI() override;
    void disconnectMemAPI() override;
    QString namedAddress() const override;
    bool isUndoEnable() const override;
    int numDefaultKind() const override;

    QPixmap getImgOnList() const { return m_pd->on; }
    QPixmap getImgOffList() const { return m_pd->off; }
    int getTtlNumber() const { return m_pd->count; }
    QString getItemGroups() const { return m_pd->groups; }
    QString getItemStarts() const { return m_pd->starts; }
    int getImageHeight() const { return m_pd->itemHeight; }
    QString xtraInfo() const { return m_pd->xtraInfo; }
    const CStateDisplayMulti_PD* record() const { return m_pd; }

    // The top pixel of each item.
    std::vector<int> itemTops() const;
    // Whether item i is lit.
    bool itemBit(int item) const;

public slots:
    void setImgOnList(const QPixmap& image);
    void setImgOffList(const QPixmap& image);
    void setTtlNumber(const int count);
    void setItemGroups(const QString& text);
    void setItemStarts(const QString& text);
    void setImageHeight(const int height);
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override;
    void setUndoEnable(bool enable) override;
    void setNumDefaultKind(int kind) override;
    void setXtraInfo(const QString& text);

protected:
    bool event(QEvent* event) override;

private:
    void sortGroups();
    void reCalc();
    void parseExtra();
    int itemHeight() const;
    int readAt(int extraIndex) const;
    void leaveExtraKeys();

    CStateDisplayMulti_PD* m_pd;
    bool m_ownsRecord = true;
    QPixmap m_composed;
    // The observer keys registered for the extra addresses, kept here: a
    // shared record may be gone before the widget is destroyed.
    std::vector<quint32> m_extraKeys;
};
