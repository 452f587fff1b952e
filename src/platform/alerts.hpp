#pragma once

// Thread-safety: main thread.

#include <cstddef>
#include <string>
#include <vector>

namespace velora {

enum class AlertStyle { warning, informational, critical };

struct AlertRequest {
    AlertStyle style = AlertStyle::warning;
    std::string message;          // NSAlert.messageText
    std::string informativeText;  // NSAlert.informativeText
    std::vector<std::string> buttons;  // in the order they are added; the first is the default
    bool operator==(const AlertRequest&) const = default;
};

// Modal alerts shown to the user.
class Alerts {
public:
    virtual ~Alerts() = default;

    // Shows the alert and waits for the user (NSAlert runModal). Answers the index of the
    // chosen button in `buttons` (NSAlertFirstButtonReturn + index); 0 when there are none.
    virtual std::size_t runModal(const AlertRequest& alert) = 0;
};

}  // namespace velora
