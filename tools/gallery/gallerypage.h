#pragma once
// A console parameter and the value that shows a gallery page in a lived-in
// state; the pages list theirs and the gallery has the console set them.

struct TGalleryConsoleValue {
    short element;
    short parameter;
    short channel;
    int value;
};
