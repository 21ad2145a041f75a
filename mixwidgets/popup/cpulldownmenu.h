#pragma once
// CPullDownMenu: a bound selector that shows the chosen entry's text (text
// mode) or one cell of an image strip (image mode, when combinedImage has a
// width) and opens a checkable menu with the entries below itself; choosing
// an entry writes minimum + its value to the bound parameter.
//
// In sorted mode the entries are numbers: the menu lists them in ascending
// order, while the value of an entry stays its place in the given list.

#include "parambind/tmemproxy.h"

#include <QLabel>
#include <QMap>
#include <QPixmap>
#include <QStringList>

#include <memory>

class CMenuObject;

class CPullDownMenu : public QLabel, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(QString menuItemList READ menuItemList WRITE setMenuItemList)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(bool enableFocusRect READ enableFocusRect WRITE setEnableFocusRect)
    Q_PROPERTY(bool sorted READ sorted WRITE setSorted)
    Q_PROPERTY(bool wantCheck READ wantCheck WRITE setWantCheck)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)

public:
    explicit CPullDownMenu(QWidget* parent = nullptr, const char* name = nullptr);
    ~CPullDownMenu() override;

    // TMemProxy
    void connectMemAPI() override;
    QString namedAddress() const override { return TMemProxy::namedAddress(); }
    bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
    int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }

    QPixmap combinedImage() const { return m_image; }
    QString menuItemList() const { return m_entries.join(QLatin1Char(';')); }
    int nSubImages() const { return m_subImages; }
    bool enableFocusRect() const { return m_focusRect; }
    bool sorted() const { return m_sorted; }
    bool wantCheck() const { return m_wantCheck; }

    // The map look-ups: the entry for n, or n itself when the map is empty,
    // n is -1 or n has no entry.
    int menuToMemapi(int n) const;
    int memapiToMenu(int n) const;
    int selectedItem() const { return m_selected; }
    int currentImage() const { return m_currentImage; }
    int items() const { return static_cast<int>(m_entries.size()); }
    // The text without surrounding white space, padded with "0" in front to
    // 10 characters.
    static QString padWithZeros(const QString& text);
    void updateDimensions();
    void updateCheck(int n);
    void adjustParams();
    // Opens the menu below the widget.
    void popup();
    CMenuObject* menu() const { return m_menu; }
    // The text shown in text mode (empty when no entry is selected).
    QString shownText() const;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setCombinedImage(const QPixmap& image);
    void setMenuItemList(const QString& text);
    void setnSubImages(int count);
    void setEnableFocusRect(bool on);
    void setCurrentImage(int n);
    void toggleImage();
    void indexChanged(int n);
    void setSorted(bool on);
    void setWantCheck(bool on);
    void incMenu();
    void decMenu();

protected slots:
    void changedTheMenu(int id);

signals:
    void valueChanged(int n);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool imageMode() const { return m_image.width() > 0; }
    int minimumOfParameter();

    QPixmap m_image;
    QStringList m_entries;
    QStringList m_sortedEntries;
    int m_currentImage = 0;
    int m_selected = -1;
    CMenuObject* m_menu = nullptr;
    int m_subImages = 1;
    bool m_focusRect = false;
    int m_parameterMinimum = 0;
    bool m_sorted = false;
    bool m_wantCheck = true;
    QMap<int, int> m_menuToValue;
    QMap<int, int> m_valueToMenu;
};
