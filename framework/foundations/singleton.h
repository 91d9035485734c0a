#pragma once

// Singleton<T>: holder of the one instance of a plain class, made on first use and kept
// until the process ends. T derives from Singleton<T> and may keep its constructor
// private by befriending the holder:
//
//   class Bus : public Patterns::Singleton<Bus> {
//       friend class Patterns::Singleton<Bus>;
//       Bus() = default;
//   };
//
// The holder belongs to the main thread and takes no lock; checked builds refuse a read
// from another thread (InvalidOperationError) before it can make a second instance.

#include "engine/core/main_thread.h"

namespace Patterns {

template <class T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    // Makes the instance on the first read. If T's constructor raises an error, it passes
    // to the reader and the next read tries again.
    static T& Instance() {
        engine::check_main_thread("A singleton holder");
        if (mInstance == nullptr) mInstance = new T();  // never deleted: lives with the process
        return *mInstance;
    }

    // True when this object is the held instance (which a first call makes).
    bool IsSingleton() const { return this == static_cast<const Singleton*>(&Instance()); }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline T* mInstance = nullptr;
};

}  // namespace Patterns
