// The plug-in's entry: the factory that the host calls.
#include "plugins/chanedit/selectedchanneladdon.h"

RX8C_EDITOR_PLUGIN(selectedChannelAddOn);
