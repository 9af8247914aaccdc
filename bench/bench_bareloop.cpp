// The sweep's bare 80-bit arithmetic as a whole process, for scripts/bench-peers to time beside
// the batch mode on the same core: from 30 degrees by the tilt step given as text, one sincosl a
// tilt, the two products and their conversion to double, into two vectors reserved ahead.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char *argv[])
{
    long double step = 0;
    if (argc != 2 ||
        std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), step).ec != std::errc{} ||
        !(step > 0))
        return 2;
    const long double stepDistance = 7 * 0.2L;
    const long double freeLength = 2 - stepDistance;
    std::vector<double> xs, ys;
    const auto reserve = static_cast<size_t>(60 / step) + 2;
    xs.reserve(reserve);
    ys.reserve(reserve);
    for (long double a = 30; a <= 90; a = a + step) {
        long double sine, cosine;
        sincosl(a * 3.141593L / 180, &sine, &cosine);
        xs.push_back(static_cast<double>(sine * freeLength));
        ys.push_back(static_cast<double>(cosine * stepDistance));
    }
    // The points are used, so that nothing of the loop can be left out.
    double sum = 0;
    for (size_t i = 0; i < xs.size(); i += 4096)
        sum += xs[i] + ys[i];
    std::printf("%zu %g\n", xs.size(), sum);
    return 0;
}
