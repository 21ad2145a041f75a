// A library that looks like the console-model library but exports no factory.
extern "C" __attribute__((visibility("default"))) int rx8c_fake_library_marker()
{
    return 1;
}
