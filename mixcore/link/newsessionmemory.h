#pragma once
// What the memory of a new session holds (File > New builds it from the
// built-in tables alone, so it is the same every time): made once for the
// run from a memory built apart, for a file that replaces the session.
//
// Its console image brings the libraries' entries and the current data;
// the values of its elements bring what no console image carries: the
// library status with its undo state and edit flags, the library header
// words, the console's backup copies and the rest of the backup memory.

#include "mixcore/memory/elementvalues.h"

#include <QByteArray>

#include <memory>

class NewSessionMemory {
public:
    // The one of the run, made when first asked for (again after a failure);
    // null when it could not be made.
    static std::shared_ptr<const NewSessionMemory> get();

    const QByteArray& image() const { return m_image; }
    const CElementValues& values() const { return m_values; }

    NewSessionMemory(QByteArray image, CElementValues values)
        : m_image(std::move(image))
        , m_values(std::move(values))
    {
    }

private:
    QByteArray m_image;
    CElementValues m_values;
};
