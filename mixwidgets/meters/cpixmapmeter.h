#pragma once
// CPixmapMeter: an image meter. The level of its meter picks one of
// nSubImages pictures through a table of ascending bounds, given either by
// the console model (a table id) or by the meter's own list of bounds
// (hexadecimal, ";"-separated): the picture is the number of bounds at or
// below the level, the last bound never compared. The pictures are the
// cells of one combined image, nSubImages per image category; the category
// shown is chosen by setCurrentImage.
//
// process may run on the thread that reads the console: there it only
// looks the level up, stores the result and posts one refresh. The table it
// looks up in is replaced as a whole (under a lock) whenever the bounds, the
// picture count or the binding change, so a lookup never reads a table that
// is being replaced.

#include "mixwidgets/meters/cboundmeter.h"

#include <QPixmap>

#include <memory>

class CPixmapMeter : public CBoundMeter {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(SubDirection subDirection READ subDirection WRITE setSubDirection)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
    Q_PROPERTY(QString boundList READ boundList WRITE setBoundList)
    Q_PROPERTY(int meterTableId READ meterTableId WRITE setMeterTableId)

public:
    // How the cells of the combined image lie: ColImages, the pictures of a
    // category stacked in one column (categories side by side); RowImages,
    // the pictures of a category in one row (categories stacked).
    enum SubDirection { ColImages = 0, RowImages = 1 };
    Q_ENUM(SubDirection)

    // The name is not used: the meter has no object name.
    explicit CPixmapMeter(QWidget* parent = nullptr, const char* name = nullptr);
    ~CPixmapMeter() override;

    QPixmap combinedImage() const;
    SubDirection subDirection() const;
    int nSubImages() const;
    int nImageCategories() const;
    QString boundList() const;
    int meterTableId() const;
    // The picture on display and the category it is drawn from.
    int currentSubImage() const;
    int imageCategory() const;
    // The table of bounds the meter looks up in now and its last index.
    QList<quint16> tableInUse(int* lastIndex = nullptr) const;

    // Fills the own bounds from the bound list.
    void setupBoundTable();
    // Chooses the table in use: the console model's table of the id when
    // the meter can reach the memory API and the table has more than one
    // entry (searched up to nSubImages - 1), else the own bounds.
    void setupMeterTable();
    // Fixes the widget to the size of one cell.
    void adjustParams();
    // On the GUI thread: renders the picture again and repaints.
    void valueChange();

    void connectMemAPI() override;
    void disconnectMemAPI() override;
    void repaintScreenPrimitive(QPainter& painter) override;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    // For 0 <= category < nImageCategories: draws from that category.
    void setCurrentImage(int category);
    void resetMeter();
    void onlineChange(bool online);
    void setBoundList(const QString& list);
    void setMeterTableId(int id);
    void setSubDirection(SubDirection direction);
    // Values below 1 count as 1; a new count sets every bound to 65535
    // before the list is read again.
    void setnSubImages(int count);
    void setnImageCategories(int count);
    void setCombinedImage(const QPixmap& image);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
