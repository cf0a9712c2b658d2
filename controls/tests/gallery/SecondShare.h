// The control gallery's second dialog: every control of the kit's second
// share in its states. With message, the suite's message box is shown over it.
#pragma once

namespace gallery {

void ShowSecondShare(bool withMessageBox);

} // namespace gallery
