/*
 * Each TypedOption passes a change through its predicate, then stores it, then tells its listener,
 * all under its own mutex. GameOptionsImpl reaches options of different types through
 * SerializedOptionBase, which carries their values as plain ints. It keeps bare pointers in order
 * of adding and does not own them, so an option must outlive the registry's use of it. Load, Save
 * and ResetAll touch just the options added before the call.
 */
#pragma once
// Named persistent settings kept as integers in the profile section "Options", with change
// notification and a predicate that may refuse a change; one registry loads and saves them all.
#include "Logging.h"
#include "Profile.h"

#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace GameOptions {

class SerializedOptionBase {
public:
    virtual ~SerializedOptionBase() = default;
    virtual void Register() = 0;
    virtual void Reset() = 0;
    virtual const char* Name() const = 0;
    virtual int RawValue() const = 0;
    virtual void LoadRaw(int value) = 0;
    virtual int RawDefault() const = 0;
};

template <class T, int N = 1> class TypedOption : public SerializedOptionBase {
public:
    using Listener = std::function<void(T previous, T current, bool first)>;
    using Predicate = std::function<bool()>;

    TypedOption(const char* name, T fallback)
        : name_(name), value_(fallback), previous_(fallback), default_(fallback) {}

    T Get() const {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        return value_;
    }
    T Previous() const {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        return previous_;
    }
    T Default() const { return default_; }
    bool Notified() const { return notified_; }

    // A refusal leaves both values and the listener untouched. Otherwise the listener is called
    // even when the value is the same: going from 2 to 5 gives it (2, 5), and setting 5 again
    // gives it (5, 5).
    bool Set(T t) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (accept && !accept())
            return false;
        previous_ = value_;
        value_ = t;
        Register();
        return true;
    }

    // Without a listener nobody has been told yet, so the first listener installed later still gets first =
    // true.
    void Register() override {
        if (!listener)
            return;
        try {
            listener(previous_, value_, !notified_);
        } catch (...) {
            logit(LOG_ENGINE, true, ERROR, ID_CALLBACK, __FILE__, __LINE__, "TypedOption::Register", "%s",
                  ("Error in callback for option " + std::string(name_)).c_str());
        }
        // Set even when the listener threw, so a failed first call still counts as the first.
        notified_ = true;
    }

    // Goes through Set, so the predicate can refuse a reset too, and the option then keeps its
    // value.
    void Reset() override { Set(default_); }
    const char* Name() const override { return name_; }
    int RawValue() const override { return static_cast<int>(Get()); }
    int RawDefault() const override { return static_cast<int>(default_); }
    // Skips the predicate and leaves previous_ alone. With a default of 1 and a stored 3, the
    // first Load gives the listener (1, 3, true).
    void LoadRaw(int value) override {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        value_ = FromInt(value);
    }

    Listener listener;
    Predicate accept;

private:
    static T FromInt(int v) {
        if constexpr (std::is_same_v<T, bool>)
            return v != 0;
        else
            return static_cast<T>(v);
    }

    const char* name_;
    T value_;
    T previous_;
    T default_;
    bool notified_ = false;
    // Recursive because Set holds it while the predicate and the listener run, and either may call
    // Get or Set on the same option.
    mutable std::recursive_mutex mutex_;
};

class GameOptionsBase {
public:
    virtual ~GameOptionsBase() = default;
    virtual void Register(SerializedOptionBase* option) = 0;
    virtual void Load() = 0;
    virtual void Save() = 0;
    virtual void ResetAll() = 0;
};

GameOptionsBase*& RegistryInstance();

template <int Capacity = 46> class GameOptionsImpl : public GameOptionsBase {
public:
    GameOptionsImpl() {
        // A second registry is refused only while the first is alive; the destructor clears the
        // pointer, after which another can be made.
        if (RegistryInstance())
            throw std::runtime_error("GameOptions is a singleton class");
        RegistryInstance() = this;
    }
    ~GameOptionsImpl() override {
        if (RegistryInstance() == this)
            RegistryInstance() = nullptr;
    }
    GameOptionsImpl(const GameOptionsImpl&) = delete;
    GameOptionsImpl& operator=(const GameOptionsImpl&) = delete;

    // Past the capacity the option is refused and false returned.
    bool Add(SerializedOptionBase* option) {
        if (count_ >= Capacity)
            return false;
        // Duplicates are not looked for: an option added twice takes two places and is loaded and
        // announced twice.
        options_[count_++] = option;
        return true;
    }
    void Register(SerializedOptionBase* option) override { Add(option); }

    void Load() override {
        for (int i = 0; i < count_; ++i) {
            SerializedOptionBase* option = options_[i];
            option->LoadRaw(qx::Profile().GetInt("Options", option->Name(), option->RawDefault()));
            // Runs straight after its own option is loaded, so a listener that reads an option
            // added later still sees the value from before the load.
            option->Register();
        }
    }
    void Save() override {
        for (int i = 0; i < count_; ++i)
            qx::Profile().SetInt("Options", options_[i]->Name(), options_[i]->RawValue());
    }
    void ResetAll() override {
        for (int i = 0; i < count_; ++i)
            options_[i]->Reset();
    }
    int Count() const { return count_; }

private:
    SerializedOptionBase* options_[Capacity] = {};
    int count_ = 0;
};

} // namespace GameOptions
