#pragma once
// The test console's side of the function messages: it answers every
// function message of the editor that the console answers (a store, a
// clear and a protection with their results, the read-only maximum and the
// usage of a library), and takes the others as the console does, without a
// word. Its libraries hold no stored entries and protect no user scenes.

#include "mixcore/link/coding/messageview.h"

#include <QByteArray>
#include <QList>

namespace TestConsoleFunctions {

// The console's read-only maximum of the scene memory.
inline constexpr int kSceneUserReadOnlyMax = 0;

// Takes one function message from the editor (class 1n or 3n, type 00) and
// appends the console's replies to replies. False when the message is not a
// function message the console knows, or is malformed (nothing appended).
bool answer(const NS_SyncUtil::TMessageView& view, int device, QList<QByteArray>& replies);

} // namespace TestConsoleFunctions
