/*
 * Forwards each key lookup to the application object's GetString, keeping no cache.
 */
#include "suite/modules/regdefrag/LanguageTexts.h"
#include "suite/frame/ArdentisApp.h"

namespace suite::regdefrag {

std::wstring LanguageText(const wchar_t* key) { return TheArdentisApp().GetString(key); }

} // namespace suite::regdefrag
