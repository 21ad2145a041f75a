#pragma once
// IMemAPIxtnd: the extended memory-API interface (slots 100 to 135) above
// the memory-API base, so that the whole interface is one class chain with
// one virtual table: IUnknown, IMemAPI, StdIMemAPI, IMemAPIxtnd.

#include "parambind/imemapi.h"
#include "parambind/stdimemapi.h"

class IMemAPIxtnd : public IMemAPIxtndSlots<StdIMemAPI> {
public:
    ~IMemAPIxtnd() override;
};
