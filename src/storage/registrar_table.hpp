#pragma once

// Thread-safety: main thread.
//
// The holders of one actionable kind: one StorageRegistrar per case, created in declaration
// order, each under the kind's key prefix followed by the case's raw value.

#include <array>
#include <cstddef>
#include <memory>

#include "catalogue/actionable.hpp"
#include "storage/storage_registrar.hpp"

namespace velora {

template <LRActionable Kind>
class RegistrarTable final {
  public:
    using Configuration = ConfigurationOf<Kind>;
    using Registrar = StorageRegistrar<Configuration>;
    static constexpr std::size_t size = allCases<Kind>().size();

    RegistrarTable(UserDefaults& defaults, MainQueue& queue) {
        for (const Kind kind : allCases<Kind>()) {
            registrars_[caseIndex(kind)] =
                std::make_unique<Registrar>(storageKey(kind), Configuration{}, defaults, queue);
        }
    }
    RegistrarTable(const RegistrarTable&) = delete;
    RegistrarTable& operator=(const RegistrarTable&) = delete;

    [[nodiscard]] Registrar& operator[](Kind kind) { return *registrars_[caseIndex(kind)]; }
    [[nodiscard]] const Registrar& operator[](Kind kind) const {
        return *registrars_[caseIndex(kind)];
    }

    // Calls visit(kind, registrar) for every case in declaration order.
    template <class Visitor>
    void forEach(Visitor&& visit) {
        for (const Kind kind : allCases<Kind>()) visit(kind, (*this)[kind]);
    }
    template <class Visitor>
    void forEach(Visitor&& visit) const {
        for (const Kind kind : allCases<Kind>()) visit(kind, (*this)[kind]);
    }

  private:
    std::array<std::unique_ptr<Registrar>, size> registrars_;
};

}  // namespace velora
