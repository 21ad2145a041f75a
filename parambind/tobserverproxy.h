#pragma once
// The observer of one parameter key. The memory-API base keeps one per key
// in its registry and deletes them with it.

class TObserverProxy {
public:
    TObserverProxy() = default;
    virtual ~TObserverProxy() = default;

    TObserverProxy(const TObserverProxy&) = delete;
    TObserverProxy& operator=(const TObserverProxy&) = delete;
};
