#pragma once
// CItemElemMidi: the MIDI event column of the scene list ("MIDI EVENT").
// The event is the entry's byte array of 20 entries of 16 bits, high byte
// first; the cell shows the entries up to the end entry as hexadecimal
// bytes, each followed by a blank. A double click on a byte opens the list's
// pop-up of byte values at the pointer, and the choice replaces exactly that
// entry of the stored event.

#include "plugins/liblist/citemelemsring.h"

class QFontMetrics;

class CItemElemMidi : public CItemElemSring {
public:
    // The entries' codes beyond the byte values.
    enum : int { kSwitch = 0x100, kEncoderFader = 0x101, kNoOperation = 0x102, kEnd = 0x103 };
    // The most entries an event holds.
    static constexpr int kEntries = 20;

    // Column, row, property name.
    CItemElemMidi(int column, CBaseListItem& row, QString propertyName);
    ~CItemElemMidi() override;

    // The event's text; answers false also when it made one.
    bool getMemVal(QString& text) override;
    using CItemElemSring::getMemVal;
    // Opens the pop-up for the entry under the pointer; true.
    bool doubleClicked(CListWidgeItem& row, CListWidge& list, QRect& rect, IMemAPI* memApi,
                       const QPoint& globalPos) override;
    // Writes one entry (position 1 to 20) of the event. A byte written over
    // the end entry moves the end entry one on, so the event never runs
    // into entries stored behind its old end.
    void setVal(int value, int position) override;
    using CItemElemSring::setVal;

    // Where a click at the global x lands in the event text of a cell whose
    // left edge is at the global cellLeft: the position of the entry (1 on)
    // and its code as preset; past the last word, the position after it with
    // the end preset. The words are measured as the list draws them, a few
    // pixels in from the cell's edge; each owns the pixels from its start up
    // to the next word's start (the first also the indent), so a click on a
    // boundary belongs to the word on its right.
    struct Hit {
        int position;
        int preset;
    };
    static Hit hitTest(const QString& text, const QFontMetrics& metrics, int cellLeft, int x);

    // The text of one entry code as the cell shows it (empty for the end).
    static QString entryText(int code);
    // The code of a word of the cell text; 0 for a word that is none.
    static int wordCode(const QString& word);
};
