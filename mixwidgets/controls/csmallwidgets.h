#pragma once
// Small unbound widgets: a tab widget that makes its tab bar accessible, a
// label with show and hide slots that lets the parent's background show
// through, and a frame drawn as a filled rectangle with rounded corners.

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QTabWidget>

class CTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit CTabWidget(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    QTabBar* getTabBar() const { return tabBar(); }
};

class CTransLabel : public QLabel {
    Q_OBJECT
public:
    explicit CTransLabel(QWidget* parent = nullptr, const char* name = nullptr);

public slots:
    void hideLabel() { hide(); }
    void showLabel() { show(); }
};

class CFrame : public QFrame {
    Q_OBJECT
    Q_PROPERTY(uint xRnd READ xRnd WRITE setxRnd)
    Q_PROPERTY(uint yRnd READ yRnd WRITE setyRnd)
    Q_PROPERTY(QColor insideColor READ insideColor WRITE setinsideColor)

public:
    static constexpr uint kMaxRoundness = 99;

    explicit CFrame(QWidget* parent = nullptr, const char* name = nullptr);

    uint xRnd() const { return m_xRnd; }
    uint yRnd() const { return m_yRnd; }
    QColor insideColor() const { return m_insideColor; }

public slots:
    // Values above 99 are ignored.
    void setxRnd(uint roundness);
    void setyRnd(uint roundness);
    void setinsideColor(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint m_xRnd = 25;
    uint m_yRnd = 25;
    QColor m_insideColor;
};
