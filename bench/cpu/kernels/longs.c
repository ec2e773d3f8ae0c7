/* Long arithmetic: 32-bit additions, multiplications, divisions, shifts and
   compares through the compiler's long routines. Exit code: a checksum. */
#define ROUNDS 20000
#define PASSES 30

long mix(a, b)
long a, b;
{
    long t;

    t = a * 69069L + b;
    t ^= t >> 7;
    if (t < 0)
        t = -t;
    return t;
}

int main()
{
    long x, y, sum;
    int pass, round;

    x = 12345L;
    y = 67890L;
    sum = 0;
    for (pass = 0; pass < PASSES; pass++)
        for (round = 0; round < ROUNDS; round++) {
            x = mix(x, y);
            y = y + x / 1000L + (x % 97L);
            if (y > 100000000L)
                y = y - 99999999L;
            sum += (x & 0xFFFFL) + (y << 2);
        }
    return (int)(sum & 0xFFL);
}
