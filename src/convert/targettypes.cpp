/*
 * Looks up facts about a numbered output type in the Formats table and keeps no data of its own.
 */
#include "convert/targettypes.h"

#include "convert/formattable.h"

namespace TargetTypes {

QString caption(int t) {
    const Formats::FormatRow* row = Formats::target(t);
    return row ? row->caption : QString();
}

QString extension(int t) {
    const Formats::FormatRow* row = Formats::target(t);
    // A row's first output extension is the proposed one; value(0) gives an empty string, not an
    // out-of-range read, if none is listed.
    return row ? row->outputExtensions.value(0) : QString();
}

QString cliName(int t) {
    const Formats::FormatRow* row = Formats::target(t);
    return row ? row->cliNames.value(0) : QString();
}

int fromCliName(const QString& name) {
    return Formats::targetForCliName(name);
}

QString extensionForCliName(const QString& name) {
    return Formats::outputExtensionForCliName(name);
}

QString extensionFor(int targetType, const QString& namedPath) {
    return Formats::outputExtensionFor(targetType, namedPath);
}

}  // namespace TargetTypes
