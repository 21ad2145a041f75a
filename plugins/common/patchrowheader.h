#pragma once
// The row-header cells of the patch grids: a cell builder for
// NS_Utilities::CGridLayout that makes, for each row, a frame with the
// channel's label and a four-character field bound to its short name.
// inputPatchRowHeader makes the rows of the input channels, one per input
// channel; outputPatchRowHeader the rows of the output patch's sources (the
// mixes, matrices and stereo outputs with their names, then the monitor,
// talkback, oscillator and cue outputs, which have none).
//
// Cells made before the memory API is known keep their name fields waiting;
// postInitialise binds them. The name fields belong to their cells; the
// header keeps only guarded pointers to them. GUI thread only.

#include "platform/deskutil/cgridlayout.h"

#include <QColor>
#include <QList>
#include <QPointer>

class CNameEditor;
class IMemAPI;

class CPatchRowHeader : public NS_Utilities::CGridLayout {
    Q_OBJECT

public:
    // The size of a cell; the builder leaves 2 more pixels under every
    // fourth cell, where the grid draws a wider line.
    static constexpr int kCellWidth = 120;
    static constexpr int kCellHeight = 13;
    static constexpr int kGapAfterFourRows = 2;

    ~CPatchRowHeader() override;

    // One cell for row (counted from 1) at position in parent: a frame
    // showing the parent's background, the channel label and the name field.
    // Moves the position 2 pixels down after every fourth row.
    QWidget* createWidget(QWidget* parent, QPoint& position, int row, int unused) override;

    // Binds the waiting name fields, in the order they were made, to the
    // short names of their rows' channels. Nothing for a null memory API or
    // the one already held; another memory API binds them again.
    void postInitialise(IMemAPI* api);

    IMemAPI* memAPI() const { return m_api; }
    // The name fields made before the memory API was known.
    int waitingCount() const { return int(m_waiting.size()); }
    // The channel (of NSPatchCommon::name_edit_helper) whose name row shows.
    int channelOfRow(int row) const;
    // The colour of the label text of a row.
    QColor labelTextColour(int row) const;

    // The look and numbering of one kind of header.
    struct TKind {
        const char* frameName;
        bool input;
        int firstChannel;        // the channel of row 1
        QColor labelText;
        int firstOtherTextRow;   // from this row on the label text is otherText; 0: never
        QColor otherText;
        bool nameDragEnabled;    // whether selected name text can be dragged out
    };

protected:
    CPatchRowHeader(QObject* parent, IMemAPI* api, const TKind& kind);

private:
    struct TWaiting {
        QPointer<CNameEditor> field;
        int row;
    };

    const TKind& m_kind;
    IMemAPI* m_api;
    QList<TWaiting> m_waiting;
};

// The rows of the input channels: labels from the console's channel names.
class inputPatchRowHeader : public CPatchRowHeader {
    Q_OBJECT

public:
    explicit inputPatchRowHeader(QObject* parent = nullptr, IMemAPI* api = nullptr);
};

// The rows of the output patch's sources: MIX 1 .. MIX24, MTRX 1 .. 8, ST AL
// .. ST BR, MONITOR L .. CUE R.
class outputPatchRowHeader : public CPatchRowHeader {
    Q_OBJECT

public:
    explicit outputPatchRowHeader(QObject* parent = nullptr, IMemAPI* api = nullptr);
};
