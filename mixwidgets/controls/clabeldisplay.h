#pragma once
// CLabelDisplay: the name and value label. It keeps a normal text (a name)
// and an alternative one (a value): while a control is touched the
// alternative text is shown, and the normal one again 700 ms after release.
// Its look is rendered into a background pixmap over an image strip; an
// editable label takes a typed number on a double click.
//
// The text shown is QLabel's own, however it was set: a text given through
// QLabel's setters (the label reached as a QLabel, setNum, clear) becomes
// the current text and is drawn at the next paint, as is a new alignment.

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QString>

namespace NS_Utilities {
class CNumEdit;
}

class CLabelDisplay : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setcombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(bool editable READ editable WRITE setEditable)
    Q_PROPERTY(QString editFormat READ editFormat WRITE setEditFormat)
    Q_PROPERTY(bool greyOnDisable READ greyOnDisable WRITE setGreyOnDisable)
    Q_PROPERTY(bool inverseColorOnFocus READ inverseColorOnFocus WRITE setInverseColorOnFocus)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    // Effect texts: drawn in the console's dot matrix (the effect windows set it).
    Q_PROPERTY(bool dotMatrix READ dotMatrix WRITE setDotMatrix)

public:
    // May rewrite the text and the format of the number entry before it
    // opens.
    class CEditTextPreprocessor {
    public:
        virtual ~CEditTextPreprocessor() = default;
        virtual void preprocess(QString& text, QString& format) const = 0;
    };

    // The delay between the end of a touch and the normal text.
    static constexpr int kAltDisplayDelayMs = 700;

    explicit CLabelDisplay(QWidget* parent = nullptr, const char* name = nullptr);
    ~CLabelDisplay() override;

    QPixmap combinedImage() const { return m_strip; }
    int nSubImages() const { return m_rows; }
    bool editable() const { return m_editable; }
    QString editFormat() const { return m_editFormat; }
    bool greyOnDisable() const { return m_greyOnDisable; }
    bool inverseColorOnFocus() const { return m_inverseColorOnFocus; }
    QColor focusColor() const { return QColor(); }
    bool dotMatrix() const { return m_dotMatrix; }

    int altDisplayCount() const { return m_altCount; }
    QString normalText() const { return m_altCount > 0 ? m_normal : QLabel::text(); }
    QString alternativeText() const { return m_altCount > 0 ? QLabel::text() : m_alternative; }
    NS_Utilities::CNumEdit* numEdit() const { return m_numEdit; }

    // With a pixmap: it becomes the background as it is. With null: the
    // look is rendered into the background.
    void updateErasePixmap(QPixmap* pixmap);
    // The background drawn by paint events.
    const QPixmap& background() const { return m_background; }
    // Installs a preprocessor; the label owns it (a previous one is deleted).
    void setEditTextPreprocessor(CEditTextPreprocessor* preprocessor);

public slots:
    void setText(const QString& text);
    void setTextNoUnit(const QString& text);
    void altDisplayBegin();
    void altDisplayEnd();
    void handle_altDisplayEnd();
    void setcombinedImage(const QPixmap& strip) { m_strip = strip; }
    void setnSubImages(int rows) { m_rows = rows; }
    void setEditable(bool on) { m_editable = on; }
    void setEditFormat(const QString& format) { m_editFormat = format; }
    void setGreyOnDisable(bool on) { m_greyOnDisable = on; }
    void setInverseColorOnFocus(bool on) { m_inverseColorOnFocus = on; }
    void setFocusColor(const QColor& color);
    void setDotMatrix(bool on);
    void acceptNum(double number);

signals:
    void valueChanged(double number);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void openNumberEntry();

private:
    QString& currentSlot() { return m_altCount > 0 ? m_alternative : m_normal; }
    // The text QLabel shows becomes the current one (normal or alternative).
    void adoptShownText();
    // Shows the text and draws it.
    void showText(const QString& text);
    void render();
    // Draws the look with QLabel's text into the background.
    void drawLook();

    int m_altCount = 0;
    QString m_normal;
    QString m_alternative;
    bool m_textSet = false;
    QPixmap m_strip;
    int m_rows = 1;
    bool m_inverseColorOnFocus = false;
    bool m_editable = false;
    NS_Utilities::CNumEdit* m_numEdit = nullptr;
    QString m_editFormat;
    bool m_greyOnDisable = false;
    bool m_dotMatrix = false;
    CEditTextPreprocessor* m_preprocessor = nullptr;
    QPixmap m_background;
    bool m_fixedBackground = false;
    // What the background was drawn with.
    QString m_drawnText;
    Qt::Alignment m_drawnAlignment;
};
