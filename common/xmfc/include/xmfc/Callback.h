/*
 * Wraps an object and one of its member functions behind an abstract Call, so that a holder needs
 * to know only the argument types and not the class behind it. Each base comes with a template
 * that stores the two pointers, for no, one or three arguments.
 */
#pragma once
// Callback objects that bind a member function of a window layer; the window layers hand them to
// dialogs and to the map view, whose holder deletes them.

class Callbackk {
public:
    // Virtual because the holder deletes the callback through this base.
    virtual ~Callbackk() = default;
    virtual void Call() = 0;
};

template <class T> class ClassCallbackk : public Callbackk {
public:
    using Member = void (T::*)();
    ClassCallbackk(T* object, Member member) : object_(object), member_(member) {}
    void Call() override { (object_->*member_)(); }

private:
    // Not owned: the object must outlive every Call, and deleting the callback leaves it alone.
    T* object_;
    Member member_;
};

template <class A> class Callbackk1 {
public:
    virtual ~Callbackk1() = default;
    virtual void Call(A argument) = 0;
};

template <class T, class A> class ClassCallbackk1 : public Callbackk1<A> {
public:
    using Member = void (T::*)(A);
    ClassCallbackk1(T* object, Member member) : object_(object), member_(member) {}
    // The argument is passed on as an lvalue, so a move-only type taken by value would not
    // compile.
    void Call(A argument) override { (object_->*member_)(argument); }

private:
    T* object_;
    Member member_;
};

template <class A, class B, class C> class Callbackk3 {
public:
    virtual ~Callbackk3() = default;
    virtual void Call(A first, B second, C third) = 0;
};

template <class T, class A, class B, class C> class ClassCallbackk3 : public Callbackk3<A, B, C> {
public:
    using Member = void (T::*)(A, B, C);
    ClassCallbackk3(T* object, Member member) : object_(object), member_(member) {}
    void Call(A first, B second, C third) override { (object_->*member_)(first, second, third); }

private:
    T* object_;
    Member member_;
};
