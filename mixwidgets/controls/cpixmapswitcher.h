/*
 * Declares a label whose combined image, two counts, palette flag, tab mode and tab rectangle are
 * held in private fields and read back by inline getters, all exposed as properties. The tab area
 * and tab mode setters only store their value and request no repaint. The image index is read
 * through getCurrentImageID, and indexChanged carries an index to listeners.
 */
#pragma once
// CPixmapSwitcher: an unbound label that shows one cell of a combined
// image and, in tab mode, picks the cell from a click.

#include <QLabel>
#include <QPixmap>
#include <QRect>

class CPixmapSwitcher : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
    Q_PROPERTY(bool usesPalleteBitmap READ usesPalleteBitmap WRITE setUsesPalleteBitmap)
    Q_PROPERTY(bool tabbed READ tabbed WRITE setTabbed)
    Q_PROPERTY(QRect tabArea READ tabArea WRITE setTabArea)

public:
    explicit CPixmapSwitcher(QWidget* parent = nullptr, const char* name = nullptr);

    QPixmap combinedImage() const { return m_strip; }
    // nSubImages reports m_rows and nImageCategories reports m_columns. Both start at 1, so a
    // fresh switcher counts a single cell.
    int nSubImages() const { return m_rows; }
    int nImageCategories() const { return m_columns; }
    bool usesPalleteBitmap() const { return m_palette; }
    bool tabbed() const { return m_tabbed; }
    QRect tabArea() const { return m_tabArea; }
    int getCurrentImageID() const { return m_current; }

public slots:
    void setCombinedImage(const QPixmap& image);
    void setnSubImages(int rows);
    void setnImageCategories(int columns);
    void setUsesPalleteBitmap(bool on);
    // Storing the rectangle or the mode does not repaint, so a change shows only at the next
    // update.
    void setTabArea(const QRect& rect) { m_tabArea = rect; }
    void setTabbed(bool on) { m_tabbed = on; }
    void setCurrentImage(int index);
    void toggleImage();
    void toggleVisible();
    void updateDimensions();

signals:
    void indexChanged(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap m_strip;
    // Returned by getCurrentImageID; 0 until changed.
    int m_current = 0;
    int m_rows = 1;
    int m_columns = 1;
    bool m_palette = false;
    bool m_tabbed = false;
    QRect m_tabArea;
};
