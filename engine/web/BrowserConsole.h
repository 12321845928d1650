#pragma once

namespace engine {

// The log in the browser's console at each line's own level: lines to console.log, warnings to
// console.warn, errors, failed asserts and exceptions to console.error, so the console's filters
// tell them apart. Each line keeps its "[type] " tag, as on standard error natively.
namespace BrowserConsole {

// Takes the log's echo over from standard error (which the page shows as errors).
void Attach();

} // namespace BrowserConsole

} // namespace engine
