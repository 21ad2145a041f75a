#pragma once
// TEditorValuesKept: the editor's values that a block of library data
// received from the console does not overwrite.
//
// The console answers the request for a block with what it holds at that
// moment. An editor value that left for the console after the block was
// asked for, or that is still marked for it, reaches the console after that
// answer and is what the console holds in the end (TReadBackAnswers): the
// block is older than it. Such values are taken before the block is stored
// and put back where storing the block changed them, shown in the editor's
// windows and left marked for the console where they were.
//
// Made and put back under one hold of the API lock, with the block stored
// in between.

#include <cstdint>
#include <vector>

class CorvoIMemAPI;

class TEditorValuesKept {
public:
    explicit TEditorValuesKept(CorvoIMemAPI& api);
    void putBack();

private:
    struct Kept {
        std::uint32_t element;
        std::uint32_t parameter;
        std::uint32_t channel;
        std::int32_t value;
    };

    CorvoIMemAPI& m_api;
    std::vector<Kept> m_kept;
};
