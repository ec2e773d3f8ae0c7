/* The byte sieve of Eratosthenes over 8190 flags, repeated. Exit code: the
   number of primes of the last round, modulo 256. */
#define SIZE 8190
#define ROUNDS 1800

char flags[SIZE + 1];

int sieve()
{
    int i, k, prime, count;

    count = 0;
    for (i = 0; i <= SIZE; i++)
        flags[i] = 1;
    for (i = 0; i <= SIZE; i++) {
        if (flags[i]) {
            prime = i + i + 3;
            for (k = i + prime; k <= SIZE; k += prime)
                flags[k] = 0;
            count++;
        }
    }
    return count;
}

int main()
{
    int round, count;

    for (round = 0; round < ROUNDS; round++)
        count = sieve();
    return count & 0xFF;
}
