#pragma once

// Thread-safety: main thread.
//
// A two-way binding: how a view reads, writes and watches one value it does not own. A view
// redraws from get() whenever the watched source reports a change, and edits go through set(),
// so the owner (a stored record, the engine's flag, view state) stays the one source of truth.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "support/observable.hpp"

namespace velora {

template <class T>
class Binding final {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    // Calls the callback after every change of the source, for as long as the token lives.
    using Watcher = std::function<Subscription(std::function<void()>)>;

    Binding(Getter get, Setter set, Watcher watch)
        : get_(std::move(get)), set_(std::move(set)), watch_(std::move(watch)) {}

    // A binding to an observable the caller keeps alive for as long as the binding is used.
    static Binding of(Observable<T>& source) {
        return Binding(
            [&source] { return source.value(); }, [&source](const T& value) { source.set(value); },
            [&source](std::function<void()> changed) {
                return source.subscribe([changed = std::move(changed)](const T&) { changed(); });
            });
    }

    // View state: an observable owned by the binding and its copies.
    static Binding state(T initial) {
        auto source = std::make_shared<Observable<T>>(std::move(initial));
        return Binding(
            [source] { return source->value(); }, [source](const T& value) { source->set(value); },
            [source](std::function<void()> changed) {
                return source->subscribe([changed = std::move(changed)](const T&) { changed(); });
            });
    }

    [[nodiscard]] T get() const { return get_(); }
    void set(const T& value) const { set_(value); }
    [[nodiscard]] Subscription watch(std::function<void()> changed) const {
        return watch_(std::move(changed));
    }

    // A binding to one part of the value: reading projects, writing replaces that part of a
    // copy of the whole and writes the whole back.
    template <class Part, class Read, class Write>
    [[nodiscard]] Binding<Part> project(Read read, Write write) const {
        auto self = *this;
        return Binding<Part>([self, read] { return read(self.get()); },
                             [self, write](const Part& part) {
                                 T whole = self.get();
                                 write(whole, part);
                                 self.set(whole);
                             },
                             watch_);
    }

    // A binding to one data member; field is a pointer to a member of T.
    template <class Field>
    [[nodiscard]] auto member(Field field) const {
        using Part = std::remove_cvref_t<decltype(std::declval<const T&>().*field)>;
        return project<Part>([field](const T& whole) { return whole.*field; },
                             [field](T& whole, const Part& part) { whole.*field = part; });
    }

  private:
    Getter get_;
    Setter set_;
    Watcher watch_;
};

}  // namespace velora
