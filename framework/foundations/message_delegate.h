#pragma once

// MessageDelegate: a named-message listener, bound to an object and one of its member
// functions. Two delegates are equal when they are bound to the same object and the same
// member function, so a listener can be removed with a delegate made afresh:
//
//   manager.RegisterMessage(name, Message::MessageDelegate(this, &Window::OnShow));
//   manager.RemoveMessageListener(name, Message::MessageDelegate(this, &Window::OnShow));
//
// The call goes through the member pointer, so a virtual function reaches the override of
// the object's dynamic type. The delegate does not own the object: its owner removes the
// listener before the object goes away.

#include <concepts>
#include <cstring>

#include "framework/foundations/message_body.h"

namespace Message {

class MessageDelegate {
public:
    // The empty delegate.
    MessageDelegate() = default;

    // Empty when either the object or the member function is null.
    template <class C, class T>
    requires std::convertible_to<T*, C*> MessageDelegate(T* target,
                                                         void (C::*method)(const MessageBody&)) {
        static_assert(sizeof(method) <= sizeof(method_), "member pointer too large");
        if (target == nullptr || method == nullptr) return;
        object_ = static_cast<C*>(target);
        std::memcpy(method_, &method, sizeof(method));
        class_ = &classTag<C>;
        invoke_ = &Invoke<C>;
        same_ = &SameMethod<C>;
    }

    explicit operator bool() const { return object_ != nullptr; }

    // Calling an empty delegate does nothing.
    void operator()(const MessageBody& messagebody) const {
        if (invoke_ != nullptr) invoke_(*this, messagebody);
    }

    // Member pointers compare only within one class, so the classes are compared first.
    bool operator==(const MessageDelegate& other) const {
        if (object_ != other.object_ || class_ != other.class_) return false;
        return same_ == nullptr || same_(*this, other);
    }

private:
    // One distinct address per class. Writable, so that no optimiser folds two into one.
    template <class C>
    static inline char classTag = 0;

    template <class C>
    using Method = void (C::*)(const MessageBody&);

    template <class C>
    static Method<C> MethodOf(const MessageDelegate& d) {
        Method<C> method;
        std::memcpy(&method, d.method_, sizeof(method));
        return method;
    }
    template <class C>
    static void Invoke(const MessageDelegate& d, const MessageBody& messagebody) {
        (static_cast<C*>(d.object_)->*MethodOf<C>(d))(messagebody);
    }
    template <class C>
    static bool SameMethod(const MessageDelegate& a, const MessageDelegate& b) {
        return MethodOf<C>(a) == MethodOf<C>(b);
    }

    // The object as the member function's class sees it.
    void* object_ = nullptr;
    const char* class_ = nullptr;
    void (*invoke_)(const MessageDelegate&, const MessageBody&) = nullptr;
    bool (*same_)(const MessageDelegate&, const MessageDelegate&) = nullptr;
    // A member pointer of any single class; two words on the ABIs we build for.
    alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
};

}  // namespace Message
