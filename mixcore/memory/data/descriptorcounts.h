#pragma once
// Sizes of the built-in descriptor tables (generated with them).

extern const unsigned gElementDescWords; // words of gElementDesc, the count word included
extern const unsigned gParamDescCount;   // records of gParamDesc
