#pragma once

// Maps the Windows font names the windows ask for ("宋体", "楷体_GB2312", "Tahoma", ...) to faces
// that Debian ships. Call once after the application object exists.
void installFontSubstitutions();
