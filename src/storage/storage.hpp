#pragma once

// Thread-safety: main thread.
//
// What a view holds to show and edit one stored record: reading goes to the holder's
// current value, writing assigns the holder (which stores it), and a view redraws when the
// holder tells it about a change. A member handle edits one field of the record: it writes
// back a copy of the whole record with that field replaced.

#include <functional>
#include <utility>

#include "storage/storage_registrar.hpp"

namespace velora {

template <StorableRecord T>
class Storage final {
  public:
    explicit Storage(StorageRegistrar<T>& registrar) : registrar_(&registrar) {}

    [[nodiscard]] StorageRegistrar<T>& registrar() const { return *registrar_; }

    [[nodiscard]] const T& wrappedValue() const { return registrar_->value(); }
    void setWrappedValue(T value) const { registrar_->setValue(std::move(value)); }

    // `changed` runs after every assignment of the holder, for as long as the token lives.
    [[nodiscard]] Subscription watch(std::function<void()> changed) const {
        return registrar_->subscribe([changed = std::move(changed)](const T&) { changed(); });
    }

    template <class Member>
    [[nodiscard]] const Member& member(Member T::*field) const {
        return wrappedValue().*field;
    }

    template <class Member>
    void setMember(Member T::*field, Member value) const {
        T record = wrappedValue();
        record.*field = std::move(value);
        setWrappedValue(std::move(record));
    }

  private:
    StorageRegistrar<T>* registrar_;
};

}  // namespace velora
