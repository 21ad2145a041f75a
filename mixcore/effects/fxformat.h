#pragma once
// Effect parameter texts and address mapping. The console shows every effect
// parameter as eight characters: a six-character value field and a
// two-character unit; the text buffers here are 9 bytes (a terminator last).
// Display positions 0 to 31 are a type's main parameters, 64 to 91 its
// special items; main offset k of a unit is element 118 parameter 11 + k.

#include "mixcore/effects/fxtables.h"
#include "mixcore/effects/fxtypes.h"

class CElement;

using FX_PRMCTL = fxtables::Record;

// Inserts the decimal point into a right-aligned number of width characters.
void vtl_decimal(int width, int decimals, char* text);
// Formats value (already offset) by the record's formatter; 1, or 4 for formatter 0, 45, 49, 61 or above 67.
int fxPrmFunc(int value, char* text, const FX_PRMCTL* record, CElement** elements);
// The reverb time of the Lum-Q types (formatter 45); 1, or 4 for another formatter.
int fxPrmFunc2(int value, char* text, const FX_PRMCTL* record, const FX_PRM* copy, CElement** elements);
// The five characters of a hold time (after text[0]); returns the sampling-rate index.
int fx_setHold(char* text, int value, CElement** elements);
// The limit text of a parameter type whose limits depend on the sampling rate (index: the sampling-rate
// index) or, for type 206, on the room size (index: the value at offset 5). 1 with *out set; 1 without
// text for a minimum of types 139 to 141 and the equaliser frequencies but the top band; 4 for other types.
int fx_GetPrmMaxMinStr(unsigned short parameterType, unsigned char effectType, unsigned short index,
                       const unsigned char** out, unsigned char wantMax);

int fx_DispToAdrOfs(unsigned char type, unsigned char position);
FX_ADR2POS fx_AdrToDispPos(unsigned char type, unsigned char offset);
// 1 an address, 0 none, 256 an item without address, 2 a type above 70.
int fx_cnvDispToAdrOfs(unsigned char type, unsigned char position, FX_MEMAPI_ADR* out);
// 1 found, 0 not shown, 2 a type above 70.
int fx_cnvAdrToDispPos(unsigned char type, const FX_MEMAPI_ADR* address, FX_ADR2POS* out);

namespace fxformat {

inline constexpr int kResultNoAddress = 256;
inline constexpr unsigned kFirstSpecial = 64;
inline constexpr unsigned kLastSpecial = 91;

// Whether a type has a tempo class (the tempo items 66 to 68).
bool hasTempo(int type);
// The sampling-rate index of the memory (0 to 3 for 44.1, 48, 88.2 and 96 kHz).
int samplingRate(CElement** elements);
// The record of a parameter type; null for a second half or an index past the table.
const FX_PRMCTL* record(unsigned parameterType);
// Writes the eight characters "text" (value field and unit) and the terminator.
void setUnit(char* text, const FX_PRMCTL* record);

} // namespace fxformat
