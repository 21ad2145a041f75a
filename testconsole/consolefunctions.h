#pragma once
// The test console's side of the function messages: it applies the editor's
// library functions to the libraries of its own memory and answers every
// function message that the console answers (a store, a clear and a
// protection with their results, the read-only maximum and the usage of a
// library); the others it takes as the console does, without a word.

#include "mixcore/link/coding/messageview.h"

#include <QByteArray>
#include <QList>

class CMixerMemory;
class CPlugin;

namespace TestConsoleFunctions {

// Takes one function message from the editor (class 1n or 3n, type 00),
// applies it to the memory's libraries and the slot-card data of its scenes
// (cards, may be null) and appends the console's replies
// to replies. False when the message is not a function message the console
// knows, or is malformed (nothing changed, nothing appended). The usage of
// slot-card data ("PLUGIN__") is its scene's.
bool answer(const NS_SyncUtil::TMessageView& view, int device, CMixerMemory& memory, CPlugin* cards,
            QList<QByteArray>& replies);

} // namespace TestConsoleFunctions
