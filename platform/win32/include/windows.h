// Linux stand-in for the few USER32 and GDI32 calls the plug-in makes. Types,
// constants and semantics follow Win32; tests look at what was called through
// win32_stand_in.h.
#pragma once

#include <cstdint>

typedef int BOOL;
typedef unsigned int UINT;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef void* HANDLE;
typedef struct HWND__* HWND;
typedef struct HGDIOBJ__* HGDIOBJ;
typedef HGDIOBJ HBITMAP;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

#define WINAPI
#define CALLBACK

#define WM_PAINT 0x000F

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT;

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// GDI copies the pixels: rows of nWidth * nBitCount bits, each padded to 16 bits.
// A width or height of 0 gives a 1 x 1 monochrome bitmap; a negative one fails.
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
BOOL DeleteObject(HGDIOBJ ho);
