#pragma once
// TMemSilentHelper: the silent scope with which a bound value shows a value
// read from the memory without writing it back.
//
// For a refresh (operation 0) it raises the value's silent counter for its
// lifetime; for every other operation it does nothing, so that a reset or a
// paste (operations 1, 2 and 4) reaches the memory through the value's
// ordinary change path. Scopes nest: the value stays silent until the
// outermost one ends.

#include <QtGlobal>

class TMemSilentHelper {
public:
    TMemSilentHelper(unsigned char& counter, int operation)
        : m_counter(counter)
        , m_raised(operation == 0 && counter < 0xFF)
    {
        if (m_raised)
            ++m_counter;
    }
    ~TMemSilentHelper()
    {
        if (m_raised)
            --m_counter;
    }

    TMemSilentHelper(const TMemSilentHelper&) = delete;
    TMemSilentHelper& operator=(const TMemSilentHelper&) = delete;

private:
    unsigned char& m_counter;
    // A counter at its top is left alone on both sides, so it never wraps to
    // 0 (which would let a refresh write).
    bool m_raised;
};
