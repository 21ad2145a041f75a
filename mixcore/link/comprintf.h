#pragma once
// The trace function of the console link. It does nothing; the calls stay so
// that a trace can be switched on in one place.

template <class... Args>
inline void COMPRINTF(const char* /*format*/, Args&&... /*args*/)
{
}
