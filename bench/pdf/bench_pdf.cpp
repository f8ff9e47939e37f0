// qtxPDF against libharu on the same document: pages of 50 positioned texts, 10 cells with
// borders and a line. Each run happens in a child process of its own, so its peak resident
// memory is measured alone. Prints the figures; never fails on time.
//
// Use: bench_pdf [pages ...]   (default 1000 10000)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <hpdf.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "qtxpdf.h"

namespace {

constexpr int kTextos = 50, kCeldas = 10;

// Finds the font folder beside the running executable through /proc/self/exe. If the link cannot
// be read, ec is set and the path is empty, so the result is the relative "Fonts".
std::string carpetaFuentes() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path() / "Fonts").string();
}

// Page 0 is drawn right after PDFBeginDoc. Each later page first ends the previous one with
// PDFEndPage, and PDFEndDoc follows the last page.
void conQtxPdf(int paginas, const std::string& fichero) {
    qtxPDF pdf;
    pdf.PDFLoadAfm(carpetaFuentes());
    pdf.PDFSetUnit(0);
    pdf.PDFFileName(fichero);
    pdf.PDFBeginDoc();
    for (int p = 0; p < paginas; ++p) {
        if (p > 0) {
            pdf.PDFEndPage();
            pdf.PDFNewPage();
        }
        pdf.PDFSetFont(0, 10, 0);
        // Two columns of 25 rows: i % 2 picks x 40 or 290, and i / 2 steps y by 14, e.g. i = 49
        // lands at (290, 376).
        for (int i = 0; i < kTextos; ++i)
            pdf.PDFTextOut("Texto de prueba número " + std::to_string(i), 40 + (i % 2) * 250,
                           40 + (i / 2) * 14);
        // Cells sit 24 points apart from y 420, so the ten run from 420 to 636, above the line at
        // 800.
        for (int i = 0; i < kCeldas; ++i) {
            pdf.PDFSetBorder(1);
            pdf.PDFCell("Celda con borde " + std::to_string(i), 40, 420 + i * 24, 500, 20);
        }
        pdf.PDFDrawLine(40, 800, 555, 800);
    }
    pdf.PDFEndDoc();
}

void conHaru(int paginas, const std::string& fichero) {
    HPDF_Doc doc = HPDF_New(nullptr, nullptr);
    HPDF_Font fuente = HPDF_GetFont(doc, "Helvetica", "WinAnsiEncoding");
    for (int p = 0; p < paginas; ++p) {
        HPDF_Page pag = HPDF_AddPage(doc);
        HPDF_Page_SetWidth(pag, 595.28f);
        HPDF_Page_SetHeight(pag, 841.89f);
        // libharu measures y from the bottom of the page, so each top-based y from the qtxPDF
        // version becomes H - y, e.g. text i = 6 at y 82 goes to 759.89.
        const float H = 841.89f;
        HPDF_Page_SetFontAndSize(pag, fuente, 10);
        for (int i = 0; i < kTextos; ++i) {
            // The text is built in the font's WinAnsiEncoding, with the accented letter as a
            // single byte escape rather than UTF-8.
            const std::string t = "Texto de prueba n\xFAmero " + std::to_string(i);
            HPDF_Page_BeginText(pag);
            HPDF_Page_TextOut(pag, 41 + (i % 2) * 250, H - (40 + (i / 2) * 14), t.c_str());
            HPDF_Page_EndText(pag);
        }
        for (int i = 0; i < kCeldas; ++i) {
            const float y = 420 + i * 24;
            HPDF_Page_SetLineWidth(pag, 0.57f);
            // The rectangle's corner is its lower edge, H - y - 20, so with height 20 the box
            // covers y to y + 20 from the top.
            HPDF_Page_Rectangle(pag, 37, H - y - 20, 500, 20);
            HPDF_Page_Stroke(pag);
            const std::string t = "Celda con borde " + std::to_string(i);
            HPDF_Page_BeginText(pag);
            HPDF_Page_TextOut(pag, 43, H - (y + 10 + 3), t.c_str());
            HPDF_Page_EndText(pag);
        }
        HPDF_Page_MoveTo(pag, 40, H - 800);
        HPDF_Page_LineTo(pag, 555, H - 800);
        HPDF_Page_Stroke(pag);
    }
    // The whole document is built in memory and written only here.
    HPDF_SaveToFile(doc, fichero.c_str());
    HPDF_Free(doc);
}

// Holds wall seconds, peak resident set in KiB as ru_maxrss reports it on Linux, and output file
// size in bytes.
struct Medida {
    double segundos = 0;
    long picoKiB = 0;
    std::uintmax_t bytes = 0;
};

// Runs one writer in a child process: wall time, the child's peak resident set, file size.
Medida medirUna(bool qtx, int paginas) {
    // The file name carries the parent's pid. The child writes the file; the parent reads its size
    // and then removes it.
    const std::string fichero = (std::filesystem::temp_directory_path() /
                                 ("bench_pdf_" + std::to_string(getpid()) + ".pdf"))
                                    .string();
    // Taken before fork, so the time includes creating and ending the child.
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t hijo = fork();
    if (hijo == 0) {
        if (qtx)
            conQtxPdf(paginas, fichero);
        else
            conHaru(paginas, fichero);
        // _Exit skips atexit handlers and stdio flushing, so output buffered before the fork is
        // not printed twice.
        std::_Exit(0);
    }
    int estado = 0;
    rusage uso{};
    // wait4 returns the child's own usage, so ru_maxrss is its peak and not the parent's.
    wait4(hijo, &estado, 0, &uso);
    Medida m;
    m.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    m.picoKiB = uso.ru_maxrss;
    std::error_code ec;
    // On error file_size returns the largest uintmax_t, which is what shows if no file was
    // written.
    m.bytes = std::filesystem::file_size(fichero, ec);
    std::filesystem::remove(fichero, ec);
    return m;
}

// The best of three runs: the machine may be busy with other work.
Medida medir(bool qtx, int paginas) {
    // Keeps the fastest time but the largest peak across the three runs; bytes come from the first
    // run.
    Medida mejor = medirUna(qtx, paginas);
    for (int i = 0; i < 2; ++i) {
        const Medida m = medirUna(qtx, paginas);
        if (m.segundos < mejor.segundos)
            mejor.segundos = m.segundos;
        mejor.picoKiB = std::max(mejor.picoKiB, m.picoKiB);
    }
    return mejor;
}

} // namespace

int main(int argc, char** argv) {
    // One writer alone, for profiling: bench_pdf --solo-qtxpdf|--solo-libharu <pages> <file>
    if (argc == 4 && std::string(argv[1]) == "--solo-qtxpdf") {
        // atoi gives 0 for a non-number, which draws no pages.
        conQtxPdf(std::atoi(argv[2]), argv[3]);
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--solo-libharu") {
        conHaru(std::atoi(argv[2]), argv[3]);
        return 0;
    }
    std::vector<int> paginas;
    for (int i = 1; i < argc; ++i)
        paginas.push_back(std::atoi(argv[i]));
    if (paginas.empty())
        paginas = {1000, 10000};
    std::printf(
        "Each page: %d positioned texts, %d cells with borders, one line; best of 3 runs.\n",
        kTextos, kCeldas);
    std::printf("%8s  %12s %12s %7s  %14s %14s  %12s %12s\n", "pages", "qtxPDF s", "libharu s",
                "ratio", "qtxPDF peak", "libharu peak", "qtxPDF MB", "libharu MB");
    std::vector<Medida> propias;
    for (int n : paginas) {
        const Medida q = medir(true, n), h = medir(false, n);
        propias.push_back(q);
        // ratio is q / h; KiB / 1024 gives MiB and bytes / 1e6 gives MB.
        std::printf("%8d  %12.3f %12.3f %7.2f  %11.1f MiB %10.1f MiB  %12.1f %12.1f\n", n,
                    q.segundos, h.segundos, q.segundos / h.segundos, q.picoKiB / 1024.0,
                    h.picoKiB / 1024.0, q.bytes / 1e6, h.bytes / 1e6);
    }
    // Growth is last minus first in argument order, so a decreasing list prints a negative figure.
    if (propias.size() >= 2)
        std::printf("qtxPDF peak memory growth from %d to %d pages: %.2f MiB\n", paginas.front(),
                    paginas.back(), (propias.back().picoKiB - propias.front().picoKiB) / 1024.0);
    std::printf("(ratio = qtxPDF time / libharu time; below 1 means qtxPDF is faster)\n");
    return 0;
}
