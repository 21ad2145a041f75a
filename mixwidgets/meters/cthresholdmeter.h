#pragma once
// CThresholdMeter: a lamp of a few pictures. It shows picture 0 while the
// console is offline or while its state parameter (an on/off switch, for
// example a gate's) is 0; otherwise the level of its meter picks the
// picture: against one threshold level (picture 1 below it, 2 at or above)
// or against a threshold table of the console model (table id; a higher
// level gives a lower picture number, 0 at or above the last threshold).
// The pictures are the rows of one combined image.
//
// process may run on the thread that reads the console: there it only
// stores the level and posts one refresh.

#include "mixwidgets/meters/cboundmeter.h"

#include <QPixmap>

#include <atomic>
#include <memory>

class CSimpleNotifier;

class CThresholdMeter : public CBoundMeter {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int meterThresholdTableId READ meterThresholdTableId WRITE setMeterThresholdTableId)
    Q_PROPERTY(int thresholdLevel READ thresholdLevel WRITE setThresholdLevel)
    Q_PROPERTY(QString stateNamedAddress READ stateNamedAddress WRITE setStateNamedAddress)
    Q_PROPERTY(QString thresholdNamedAddress READ thresholdNamedAddress WRITE setThresholdNamedAddress)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)

public:
    // The name is not used: the meter has no object name.
    explicit CThresholdMeter(QWidget* parent = nullptr, const char* name = nullptr);
    ~CThresholdMeter() override;

    QPixmap combinedImage() const;
    int meterThresholdTableId() const;
    int thresholdLevel() const;
    QString stateNamedAddress() const;
    QString thresholdNamedAddress() const;
    int nSubImages() const;
    // The picture on display.
    int currentImage() const;
    // The level last received.
    int level() const;

    // Chooses the threshold table: the console model's table of the id when
    // the meter can reach the memory API and the table has more than one
    // entry (its entries but the last two are searched), else the one
    // threshold level.
    void setupMeterThresholdTable();
    // The picture the level, the state and the link call for.
    int thresholdState() const;
    // On the GUI thread, for 0 <= index < nSubImages: shows that picture.
    void setCurrentImage(int index);
    // Fixes the widget to the size of one picture and shows picture 0.
    void adjustParams();

    void connectMemAPI() override;
    void disconnectMemAPI() override;
    void repaintScreenPrimitive(QPainter& painter) override;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void resetMeter();
    void triggerUpdate();
    void changeState(int value);
    void changeThreshold(int value);
    void setStateNamedAddress(const QString& address);
    void setThresholdNamedAddress(const QString& address);
    void onlineChange(bool online);
    void setThresholdLevel(int level);
    void setMeterThresholdTableId(int id);
    void setCombinedImage(const QPixmap& image);
    // Values below 1 count as 1.
    void setnSubImages(int count);

private:
    struct Private;
    // Deletes the notifiers of the state and the threshold.
    void dropNotifiers();
    std::unique_ptr<Private> d;
};
