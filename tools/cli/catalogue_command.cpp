// velora-cli catalogue: the whole control catalogue as one JSON document (docs/cli.md).
#include <ostream>

#include "catalogue/catalogue_json.hpp"
#include "cli/command.hpp"

namespace velora::cli {
namespace {

int runCatalogue(const CliArguments& arguments, std::ostream& out, std::ostream& err);

const Command catalogueCommand{"catalogue", "print every bindable control of the catalogue as JSON",
                               "catalogue", runCatalogue};

const RegisterCommand registered{catalogueCommand};

int runCatalogue(const CliArguments& arguments, std::ostream& out, std::ostream& err) {
    if (!arguments.empty()) return usageError(catalogueCommand, err);
    out << catalogueJson().dump(2) << "\n";
    out.flush();
    if (!out) {
        err << "velora-cli: could not write the catalogue\n";
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace velora::cli
