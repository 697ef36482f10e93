# The DLL exports its entry point under both names and imports only Windows' own DLLs.
. "$(dirname "$0")/common.bash"
dll="$WIN32_DIR/velosca.dll"
[ -f "$dll" ] || fail "$dll is missing"
dump=$(i686-w64-mingw32-objdump -p "$dll") || fail "objdump failed"
grep -q 'file format pei-i386' <<<"$dump" || fail "not a 32-bit PE file"
for name in VSTPluginMain main; do
    grep -qE "^\s+\[ *[0-9]+\] $name$" <<<"$dump" || fail "export $name is missing"
done
imports=$(grep 'DLL Name:' <<<"$dump" | awk '{print toupper($3)}' | sort -u)
for dll_name in $imports; do
    case "$dll_name" in
        KERNEL32.DLL | USER32.DLL | GDI32.DLL | MSVCRT.DLL) ;;
        *) fail "imports $dll_name, which Windows does not ship" ;;
    esac
done
