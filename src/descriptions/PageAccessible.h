#pragma once
// The page views as screen readers see them: the page's text without the
// marks the text document keeps where a table or one of its cells begins
// and ends (characters a screen reader would read out as symbols). Offsets
// count the text as it is read; the caret, the selection and the places on
// screen are translated to and from the document's positions.

namespace noctiva::descriptions {

// Qt keeps the factory once, however often this is called.
void InstallPageAccessible();

}  // namespace noctiva::descriptions
