/* The sieve of Eratosthenes over a byte array, 50 rounds, as sieve.b. */
#define SIZE 8190
char flags[SIZE + 1];
int main() {
    int i, prime, k, count, round;
    for (round = 1; round <= 50; round++) {
        count = 0;
        for (i = 0; i <= SIZE; i++) flags[i] = 1;
        for (i = 0; i <= SIZE; i++) {
            if (flags[i]) {
                prime = i + i + 3;
                for (k = i + prime; k <= SIZE; k += prime) flags[k] = 0;
                count++;
            }
        }
    }
    printf("%d\n", count);
    return 0;
}
