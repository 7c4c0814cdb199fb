#pragma once
// Callbacks as objects bound to one object and one of its member functions, and the
// process-wide table of named callbacks through which layouts reach the game's code.
#include <map>
#include <memory>
#include <set>
#include <string>

// One operation: invoke with a sender the caller chooses (a widget's event record, a
// word holding an animation, or null).
class ThxFunctorBase {
public:
    virtual ~ThxFunctorBase() = default;
    virtual void Invoke(void* sender) = 0;
};

// A member function of T taking the sender. The member pointer carries whatever
// adjustment a class with several bases needs.
template <class T>
class ThxFunctor final : public ThxFunctorBase {
public:
    using Method = void (T::*)(void*);
    ThxFunctor(T* object, Method method) : object_(object), method_(method) {}
    void Invoke(void* sender) override { (object_->*method_)(sender); }

private:
    T* object_;
    Method method_;
};

template <class T>
ThxFunctor<T>* hxMakeFunctor(T* object, void (T::*method)(void*)) {
    return new ThxFunctor<T>(object, method);
}

// The table owns the functors given to it: a functor that loses to an earlier
// registration of its name is deleted at once, an unregistered one when no callback of
// the table is running any more (a callback may unregister its own name).
class hxRegisterCallback {
public:
    using Map = std::map<std::string, std::unique_ptr<ThxFunctorBase>>;
    // Created on first use, emptied at process end.
    static Map& GetMap();
    // The first registration of a name wins.
    // True when the name was free and now holds the functor.
    static bool Register(const std::string& name, ThxFunctorBase* functor);
    // An absent name is ignored.
    static void Unregister(const std::string& name);
    // An empty or unknown name does nothing.
    static void Run(const std::string& name, void* sender);
};

// Registers names for one object and unregisters exactly those when it goes; the
// owner keeps it as a member declared after whatever its callbacks use.
class hxCallbackNames {
public:
    hxCallbackNames() = default;
    ~hxCallbackNames();
    hxCallbackNames(const hxCallbackNames&) = delete;
    hxCallbackNames& operator=(const hxCallbackNames&) = delete;

    template <class T>
    void Add(const std::string& name, T* object, void (T::*method)(void*)) {
        Add(name, hxMakeFunctor(object, method));
    }
    void Add(const std::string& name, ThxFunctorBase* functor);

private:
    std::set<std::string> names_;
};
