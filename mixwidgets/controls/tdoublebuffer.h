#pragma once
// TDoubleBuffer<T>: a widget whose look is a pixmap rendered once per change
// and painted as its background.

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

template <class T>
class TDoubleBuffer : public T {
public:
    explicit TDoubleBuffer(QWidget* parent = nullptr, const char* name = nullptr) : T(parent)
    {
        if (name)
            this->setObjectName(QString::fromLatin1(name));
    }
    // Sets the given pixmap as the widget's background and repaints.
    void updateErasePixmap(const QPixmap& pixmap)
    {
        m_erase = pixmap;
        this->update();
    }
    const QPixmap& erasePixmap() const { return m_erase; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (m_erase.isNull()) {
            T::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_erase);
    }

private:
    QPixmap m_erase;
};
