/* Sorting: an array of pseudo-random numbers sorted by quicksort, then
   checked, many times. Exit code: a checksum of the sorted arrays. */
#define COUNT 1000
#define ROUNDS 2400

unsigned values[COUNT];
unsigned seed;

unsigned next_random()
{
    /* Relies on unsigned arithmetic wrapping around on overflow. From seed 1 the first result is
       39022. */
    seed = seed * 25173 + 13849;
    return seed;
}

void quicksort(lo, hi)
int lo, hi;
{
    int i, j;
    unsigned pivot, t;

    while (lo < hi) {
        pivot = values[(lo + hi) >> 1];
        i = lo;
        j = hi;
        while (i <= j) {
            /* Neither scan checks bounds: the pivot's value, or an element already swapped, stops
               it. Stopping on equal values also keeps runs of duplicates from giving one-sided
               splits. */
            while (values[i] < pivot)
                i++;
            while (values[j] > pivot)
                j--;
            if (i <= j) {
                t = values[i];
                values[i] = values[j];
                values[j] = t;
                i++;
                j--;
            }
        }
        /* Recurses into the smaller part and loops on the larger, so the depth stays near log2 of
           COUNT, about ten calls, even with bad pivots. */
        if (j - lo < hi - i) {
            quicksort(lo, j);
            lo = i;
        } else {
            quicksort(i, hi);
            hi = j;
        }
    }
}

int main()
{
    int round, i;
    unsigned check;

    check = 0;
    /* Set once, outside the loop, so each round continues the sequence instead of sorting the same
       numbers again. */
    seed = 1;
    for (round = 0; round < ROUNDS; round++) {
        for (i = 0; i < COUNT; i++)
            values[i] = next_random();
        quicksort(0, COUNT - 1);
        for (i = 1; i < COUNT; i++)
            if (values[i - 1] > values[i])
                return 255;
        check += values[round % COUNT] ^ values[COUNT - 1 - round % COUNT];
    }
    return check & 0xFF;
}
