#pragma once
// CAnimMenu: a frame that shows a closed or an open picture and animates
// the change between them by sliding a third picture down over the closed
// one. It announces when the menu it stands for is to be shown or hidden;
// what the menu is belongs to whoever listens.

#include <QFrame>
#include <QPixmap>

class QTimer;

class CAnimMenu : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QPixmap closeImage READ closeImage WRITE setCloseImage)
    Q_PROPERTY(QPixmap moveImage READ moveImage WRITE setMoveImage)
    Q_PROPERTY(QPixmap openImage READ openImage WRITE setOpenImage)

public:
    enum AnimWindowStatus { AnimClosed = 0, AnimOpening = 1, AnimOpen = 2, AnimClosing = 3 };
    Q_ENUM(AnimWindowStatus)

    // One animation step every 20 ms moves the picture by 2 pixel rows.
    static constexpr int kStepInterval = 20;
    static constexpr int kStepRows = 2;

    // The name is not given to the frame.
    explicit CAnimMenu(QWidget* parent = nullptr, const char* name = nullptr);

    QPixmap closeImage() const { return m_closeImage; }
    QPixmap moveImage() const { return m_moveImage; }
    QPixmap openImage() const { return m_openImage; }
    AnimWindowStatus animStatus() const { return m_status; }
    // Pixel rows of the move picture shown while the animation runs.
    int position() const { return m_position; }
    bool isAnimating() const;

    void setAnimStatus(AnimWindowStatus status);

public slots:
    // A picture with a width fixes the frame to its size.
    void setCloseImage(const QPixmap& image);
    void setMoveImage(const QPixmap& image);
    void setOpenImage(const QPixmap& image);
    // Starts opening a closed frame or closing an open one; a frame on the
    // way keeps its direction.
    void startAnimation();
    // Jumps to the open or closed state without animation.
    void setOpen(bool open);

protected slots:
    void animProc();

signals:
    void stateChanged(AnimWindowStatus status);
    void showMenu(bool show);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void takeImage(QPixmap& slot, const QPixmap& image);

    QPixmap m_closeImage;
    QPixmap m_moveImage;
    QPixmap m_openImage;
    QTimer* m_timer = nullptr;
    int m_position = 0;
    AnimWindowStatus m_status = AnimClosed;
};
