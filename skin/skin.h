// The editor's built-in look: one SVG document, compiled into the program from skin.svg.
#pragma once

// The document text, NUL-terminated; shared read-only by every editor.
extern const char skinSvg[];
