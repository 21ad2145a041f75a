#pragma once
// COnOffButton: the bound two-state button. It shows a parameter as on or
// off, switches it with a click and draws itself from an image strip (row 0
// On, row 1 Off, row 2 tracking, last row disabled).

#include "mixwidgets/controls/tcacheserver.h"
#include "parambind/csimplenotifier.h"
#include "parambind/tmemproxy.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>


class COnOffButton : public QPushButton, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(bool invertedLogic READ invertedLogic WRITE setInvertedLogic)
    Q_PROPERTY(int boolClipValue READ boolClipValue WRITE setBoolClipValue)
    Q_PROPERTY(bool hasOffState READ hasOffState WRITE setHasOffState)
    Q_PROPERTY(bool disabledUI READ disabledUI WRITE setDisabledUI)
    Q_PROPERTY(bool disableAutoHide READ disableAutoHide WRITE setDisableAutoHide)
    Q_PROPERTY(bool hasDisableImage READ hasDisableImage WRITE setHasDisableImage)
    Q_PROPERTY(bool useTrackingImage READ useTrackingImage WRITE setUseTrackingImage)
    Q_PROPERTY(bool imagesSwapped READ imagesSwapped WRITE setimagesSwapped)
    Q_PROPERTY(TOnOffStateTrigger onStateTrigger READ onStateTrigger WRITE setOnStateTrigger)
    Q_PROPERTY(TOnOffStateTrigger offStateTrigger READ offStateTrigger WRITE setOffStateTrigger)
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)

public:
    enum TOnOffStateTrigger { buttonRelease = 0, buttonPush = 1 };
    Q_ENUM(TOnOffStateTrigger)

    // Asked before a click (by the mouse or the keyboard) that would change
    // the state; the state changes only when it answers true.
    class COnOffConfirm {
    public:
        virtual bool confirm(COnOffButton* button) = 0;
        virtual ~COnOffConfirm() = default;
    };

    // The private record; shareable between buttons of one window.
    class COnOffButton_PD : public TCachedData {
    public:
        ~COnOffButton_PD() override { delete confirm; }
        TOnOffStateTrigger onTrigger = buttonRelease;
        TOnOffStateTrigger offTrigger = buttonRelease;
        int clipValue = 0;
        QPixmap strip;
        QPixmap onImage;
        QPixmap offImage;
        QPixmap trackingImage;
        QPixmap disabledImage;
        bool invertedLogic = false;
        bool disableAutoHide = false;
        bool hasDisableImage = false;
        bool useTrackingImage = true;
        bool imagesSwapped = false;
        bool hasOffState = false;
        quint8 rows = 0;
        quint8 columns = 1;
        COnOffConfirm* confirm = nullptr;
    };

    explicit COnOffButton(QWidget* parent = nullptr, const char* name = nullptr);
    ~COnOffButton() override;

    // TMemProxy
    void connectMemAPI() override;
    void disconnectMemAPI() override;
    QString namedAddress() const override;
    bool isUndoEnable() const override;
    int numDefaultKind() const override;
    bool disabledUI() const override;
    bool disableAutoHide() const override;

    virtual TOnOffStateTrigger onStateTrigger() const;
    virtual TOnOffStateTrigger offStateTrigger() const;
    virtual QPixmap staticPixmap() const;
    virtual bool blinkingMode() const { return false; }

    bool invertedLogic() const { return m_pd->invertedLogic; }
    int boolClipValue() const { return m_pd->clipValue; }
    bool hasOffState() const { return m_pd->hasOffState; }
    bool hasDisableImage() const { return m_pd->hasDisableImage; }
    bool useTrackingImage() const { return m_pd->useTrackingImage; }
    bool imagesSwapped() const { return m_pd->imagesSwapped; }
    QPixmap combinedImage() const { return m_pd->strip; }
    int nSubImages() const { return m_pd->rows; }
    int nImageCategories() const { return m_pd->columns; }
    QColor focusColor() const { return QColor(); }
    QPixmap pixmap() const { return m_pixmap; }
    void setPixmap(const QPixmap& pixmap);

    // The value a switch-on writes: clip value - 1, or 1 without a clip value.
    int onValue() const;

    void setOnOffConfirm(COnOffConfirm* hook);
    bool setClicked(bool pressed);
    bool isClicked() const { return m_pressed; }
    void disconnectAutomaticObserver();
    void updateErasePixmap(QPixmap* unused = nullptr);
    const QPixmap& backgroundPixmap() const { return m_background; }
    bool recordShared() const { return m_shared; }
    const COnOffButton_PD* privateRecord() const { return m_pd; }
    CSimpleNotifier* selectionObject() const { return m_selection; }

    // The refresh step that subclasses share: nothing for op above 2; silent
    // for op 0; sets the toolkit state when it differs; re-renders when
    // redraw is true or there is no background yet.
    void handleProcessChange(int op, bool on, bool redraw);

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override;
    void setUndoEnable(bool enable) override;
    void setNumDefaultKind(int kind) override;
    void setDisabledUI(bool disabled) override;
    void setInvertedLogic(bool on);
    void setBoolClipValue(int value);
    void setHasOffState(bool on);
    void setDisableAutoHide(bool on);
    void setHasDisableImage(bool on);
    void setUseTrackingImage(bool on);
    void setimagesSwapped(bool on);
    void setOnStateTrigger(const TOnOffStateTrigger trigger);
    void setOffStateTrigger(const TOnOffStateTrigger trigger);
    void setCombinedImage(const QPixmap& strip);
    void setnSubImages(int rows);
    void setnImageCategories(int columns);
    void setFocusColor(const QColor&) {}
    virtual void handleStateChanged(int state);
    void updateErasePixmapSlot();
    void reloadImage();
    void setNonBoolValue(int value);
    void setSelectionObject(CSimpleNotifier* notifier);
    void setCurrentImage(int column);

protected slots:
    void clickDelayDone();

signals:
    // The value a click (or setChecked) wrote to the parameter or gave the
    // selection object; refreshes from the memory do not emit it.
    void valueChanged(int value);
    // The toolkit toggle state: 0 off, 2 on.
    void stateChanged(int state);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // The value the button's parameter (or selection object) holds now.
    int currentParameterValue() const;

private:
    void polishRecord();
    bool pushTriggers() const;

    COnOffButton_PD* m_pd;
    bool m_shared = false;
    bool m_pressed = false;
    bool m_redraw = false;
    quint16 m_category = 0;
    QPointer<CSimpleNotifier> m_selection;
    QPixmap m_pixmap;
    QPixmap m_background;
};
