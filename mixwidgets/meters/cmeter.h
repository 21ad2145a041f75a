#pragma once
// CMeter: the bar meter of the editor windows. It shows one metered signal
// of the console (a channel's level or a dynamics processor's gain
// reduction) as its meter image drawn over its background image along a bar
// whose length a level table gives: the meter selector chooses one of
// twelve static tables that map the received meter value to a table index
// and each index to a pixel offset. A level meter can also show the held
// peak as one more step of the meter image above the bar.
//
// Selectors up to 100 make level meters: the bar grows from the bottom edge
// (from the right edge when the meter image is at least as wide as tall).
// Selectors above 100 make gain-reduction meters: the bar measures what is
// missing from the full length and hangs from the top edge (from the left
// edge when wide); they have no peak hold. eMtr_Sigma shows the top rows of
// its image. The widget takes the size of its meter image; offsets are
// scaled by height / table total when the two differ.
//
// process may run on the thread that reads the console: there it only
// decodes the block, stores the table indexes and posts one refresh. The
// range-control update, drawing and timers run on the GUI thread.

#include "mixwidgets/meters/cboundmeter.h"
#include "mixwidgets/meters/trangecontrol.h"

#include <QPixmap>

#include <array>
#include <atomic>

// One entry of a level table: a threshold on the received meter value and,
// as built, the pixels the bar gains when the value reaches it; after
// CMeter::CalculateMeterTablePixelOffsets, the pixel offset of the entry.
struct TMeterMapping {
    quint16 level;
    quint16 pixel;
};

class CMeter : public CBoundMeter, public TRangeControl {
    Q_OBJECT
    Q_PROPERTY(QPixmap meterImage READ meterImage WRITE setMeterImage)
    Q_PROPERTY(QPixmap meterBgndImage READ meterBgndImage WRITE setMeterBgndImage)
    Q_PROPERTY(EMeterSelector meterSelector READ meterSelector WRITE setMeterSelector)
    Q_PROPERTY(bool peakHoldEnabled READ peakHoldEnabled WRITE setPeakHoldEnabled)

public:
    enum EMeterSelector {
        eMtr_Normal_Offset = 0,
        eMtr_Normal = 1,
        eMtr_Sigma = 2,
        eMtr_Layer = 3,
        eMtr_SelCh = 4,
        eMtr_CompOut = 5,
        eMtr_Normal_Eff = 6,
        eMtr_Oscillator = 7,
        eMtr_CueSolo = 8,
        eMtr_GR_Offset = 100,
        eMtr_GR = 101,
        eMtr_CompGR = 102,
        eMtr_GR_SelCh = 103,
        eMtr_GR_Eff = 104,
    };
    Q_ENUM(EMeterSelector)

    // One level table and the selector it serves.
    struct TMeterTable {
        EMeterSelector selector;
        TMeterMapping* entries;
        int count;
    };

    // The level tables (cmeterlevels.cpp), shared by every meter.
    static std::array<TMeterMapping, 64> s_meterLevels;
    static std::array<TMeterMapping, 4> s_meterLevels_SIGMA;
    static std::array<TMeterMapping, 74> s_meterLevels_Layer;
    static std::array<TMeterMapping, 74> s_meterLevels_SelCh;
    static std::array<TMeterMapping, 64> s_meterLevels_CompOut;
    static std::array<TMeterMapping, 74> s_meterLevels_Effect;
    static std::array<TMeterMapping, 74> s_meterLevels_Oscillator;
    static std::array<TMeterMapping, 74> s_meterLevels_CueSolo;
    static std::array<TMeterMapping, 45> s_meterLevels_GR;
    static std::array<TMeterMapping, 8> s_meterLevels_CompGR;
    static std::array<TMeterMapping, 35> s_meterLevels_GR_SelCh;
    static std::array<TMeterMapping, 35> s_meterLevels_GR_Effect;
    // The tables hold pixel offsets.
    static bool s_meterLevels_constructed;
    // The twelve tables in selector order; the table of a selector (null
    // for a selector without one).
    static const std::array<TMeterTable, 12>& meterTables();
    static const TMeterTable* meterTableOf(int selector);

    // The name is not used: the meter has no object name.
    explicit CMeter(QWidget* parent = nullptr, const char* name = nullptr);
    ~CMeter() override;

    // Converts the tables from increments to offsets, once, on the GUI thread.
    static void CalculateMeterTablePixelOffsets();
    // Replaces the pixel field of the first count entries by the running sum
    // of the increments before each (16 bits); nothing for a count below 1.
    static void toCumulativeOffsets(TMeterMapping* table, int count);

    // The table index of a received value: how many of the first N - 1
    // entries of the current table (N entries) have a level at most value.
    int meterLevelIndex(unsigned short value) const;
    // Loads the table of the current selector and resets the display.
    void setupMeterTable();
    const TMeterTable& currentTable() const { return *m_table.load(); }

    QPixmap meterImage() const { return m_meterImage; }
    QPixmap meterBgndImage() const { return m_bgndImage; }
    EMeterSelector meterSelector() const { return EMeterSelector(m_selector.load()); }
    // Selectors above 100 make gain-reduction meters.
    bool isGainReduction() const { return m_selector.load() > eMtr_GR_Offset; }
    bool peakHoldEnabled() const { return m_peakHold.load(); }
    bool isVertical() const { return m_vertical; }
    double scale() const { return m_scale; }
    // The length of the meter: its height when vertical, else its width.
    int available() const;
    // The held-peak index on display.
    int displayedHoldIndex() const { return m_shownHold.load(); }

    void connectMemAPI() override;
    void disconnectMemAPI() override;
    // On the GUI thread only: renders the picture again and repaints.
    void valueChange() override;
    // Draws the background, the bar and the held-peak step.
    void repaintScreenPrimitive(QPainter& painter) override;

    // The rows or columns the bar and the held-peak step show (null when
    // they show nothing), for the index and held-peak index on display.
    QRect barClip() const;
    QRect holdClip() const;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setPeakHoldEnabled(bool on);
    void setMeterImage(const QPixmap& image);
    void setMeterBgndImage(const QPixmap& image);
    void setMeterSelector(EMeterSelector selector);
    // On the GUI thread: no bar, no held peak.
    void resetMeter();
    void onlineChange(bool online);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The offset of entry i of the current table, scaled when the meter is.
    int scaledOffset(int i) const;
    int clampedIndex(int i) const;
    void updateScale();

    std::atomic<quint16> m_lastHold {0};
    std::atomic<int> m_levelIndex {0};
    std::atomic<int> m_holdIndex {0};
    std::atomic<int> m_shownHold {0};
    bool m_vertical = true;
    std::atomic<int> m_selector {eMtr_Normal};
    QPixmap m_meterImage;
    QPixmap m_bgndImage;
    double m_scale = 1.0;
    bool m_scaled = false;
    bool m_redrawPending = true;
    std::atomic<bool> m_peakHold {true};
    bool m_online = false;
    std::atomic<const TMeterTable*> m_table;
};
