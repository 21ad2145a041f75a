#pragma once
// Name lookup of the console memory: element and parameter names to
// addresses. The map from element names is built on first use and shared by
// every memory API of the process; AddRef and Release count its users.

#include <QString>
#include <cstdint>

namespace NS_LookupUtility {

// The answer of a lookup.
struct element_s {
    std::uint16_t element = 0; // index within the element group
    std::uint8_t parameter = 0;
    std::uint8_t group = 0;    // 1-6
};

// Adds a user and builds the map when it does not exist; gives the new count.
int AddRef();
// Removes a user; the last one destroys the map. Gives the new count (never below 0).
int Release();

// Resolves an element name and a parameter name (null: the element's first
// named parameter). False when either name is unknown.
bool lookup(element_s& out, const char* element, const char* parameter);

// The names of an address: the parameter of `in` is taken as a position in
// the element's run of named parameters.
bool reverselookup(const element_s& in, QString& element, QString& parameter);

void initializeLookup();
void terminateLookup();

// The element number (0-401) of a lookup answer, -1 when it names none.
int elementNumber(const element_s& address);

} // namespace NS_LookupUtility
