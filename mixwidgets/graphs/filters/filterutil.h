#pragma once
// Conversions of normalised control values (0 .. 1) and sampling rates that
// the filter models share.

// lo + v (hi - lo).
float float2lin(float v, float lo, float hi);
// One of n steps: min(trunc(v n), n - 1).
int float2int(float v, int n);
// 0 .. 1 onto 0 .. 1 along a curve of range dB: (10^(range (v - 1) / 20) -
// 10^(-range / 20)) / (1 - 10^(-range / 20)), the powers in single precision.
float float2expz(float v, float range);
// A piecewise-linear 2^(16 v - 16) over v = 0 .. 1 (limited to that range).
float ExpLinCoef(float v);
// The rate's id: 0 for 44100, 1 for 48000, 2 for 88200, 3 for 96000 Hz; the
// boundaries are the geometric means of neighbouring rates.
int getFSid(float rate);
